-- Fields of an object read and written in a loop.
local self = { hits = 0, speed2 = 2, px = 0 }
local i = 0.0
while i < 10000000 do
  self.px = i * self.speed2
  if self.px > 100 then self.hits = self.hits + 1 end
  i = i + 1
end
print(string.format("%.0f", self.hits + self.px))
