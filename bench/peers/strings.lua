-- (b) string building through expansion and string comparison
local hits = 0
for _ = 1, 60000 do
  local s = ""
  for _ = 1, 10 do s = s .. "ab" end
  if s == "abababababababababab" then hits = hits + 1 end
end
print(hits)
