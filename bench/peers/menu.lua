-- (g) a menu answered many times (answers on standard input)
local options = {{"a", "Add one"}, {"b", "Add two"}, {"q", "Quit"}}
local a, b = 0, 0
while true do
  for _, o in ipairs(options) do io.write(o[1], " - ", o[2], "\n") end
  io.write("\nPlease select an option: ")
  local answer = io.read("l")
  if answer == nil then break end
  answer = answer:lower():match("^%s*(.-)%s*$")
  if answer == "a" then a = a + 1
  elseif answer == "b" then b = b + 2
  elseif answer == "q" then break end
end
print(a .. " " .. b)
