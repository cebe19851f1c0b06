-- (f) expanded text lines written to a pipe
local word = "words"
for i = 1, 100000 do print("Line " .. i .. " of " .. word) end
