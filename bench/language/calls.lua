-- Recursive calls: fib(27), ten times over.
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
local s = 0.0
for _ = 1, 10 do s = s + fib(27.0) end
print(string.format("%.0f", s))
