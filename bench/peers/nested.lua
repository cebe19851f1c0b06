-- (e) nested loops with an if/elseif chain
local count = 0
for i = 1, 600 do
  for j = 1, 600 do
    local k = (i * j) % 7
    if k == 0 then count = count + 1
    elseif k == 1 then count = count + 2
    elseif k < 4 then count = count + 3
    else count = count - 1 end
  end
end
print(count)
