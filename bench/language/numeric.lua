-- 1e7 rounds of arithmetic and comparisons, on floats as the language has them.
local s, i = 0.0, 0.0
while i < 10000000 do
  if i % 3 == 0 then s = s + i * 2 elseif i > 5000000 then s = s - 1 else s = s + 1 end
  i = i + 1
end
print(string.format("%.0f", s))
