-- 1-D and 2-D arrays: fill and sum, many times over (arrays start at 0 as in the language).
local s = 0.0
local a = {}
for r = 0, 399 do
  for i = 0, 29999 do a[i] = i + r end
  for i = 0, 29999 do s = s + a[i] end
end
local g = {}
for r = 0, 99 do
  for i = 0, 299 do
    local row = g[i] or {}
    g[i] = row
    for j = 0, 299 do row[j] = i * j + r end
  end
  for i = 0, 299 do local row = g[i] for j = 0, 299 do s = s + row[j] end end
end
print(string.format("%.0f", s))
