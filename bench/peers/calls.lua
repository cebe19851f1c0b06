-- (d) procedure calls with arguments
total = 0
local function add(a, b) total = total + a * b end
for _ = 1, 300000 do add(3, 4) end
print(total)
