-- A list and a map in heavy use: appends, reads, inserts and look-ups.
local l = {}
for i = 0, 999999 do l[#l + 1] = i * 3.0 end
local s = 0.0
for i = 0, 999999 do s = s + l[i + 1] end
local m = {}
for i = 0, 19999 do m[(i * 7919) % 20011] = i end
for i = 0, 199999 do s = s + (m[(i * 13) % 20011] or 0) end
print(string.format("%.0f", s))
