-- (a) a counted loop of arithmetic assignments
local x, i = 0, 0
for _ = 1, 1000000 do
  i = i + 1
  x = (x + i * 3 - 7) % 1000003
end
print(x)
