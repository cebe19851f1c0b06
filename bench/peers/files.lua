-- (h) a text file written line by line, then read back to its end
local word = "words"
local f = io.open("bench_files.txt", "w")
for i = 1, 50000 do f:write("Line " .. i .. " of " .. word .. "\n") end
f:close()
local n = 0
f = io.open("bench_files.txt", "r")
while true do
  local line = f:read("l")
  if not line then break end
  n = n + 1
end
f:close()
os.remove("bench_files.txt")
print(n)
