-- String building: concatenation, sub and find.
local s = ""
for i = 0, 49999 do s = s .. "ab" end
local n = 0
for i = 1, 1999999 do
  local p = string.find(string.sub(s, i % 1000 + 1, i % 1000 + 8), "b", 1, true)
  n = n + (p or 0)
end
print(string.format("%d", #s + n))
