# (b) string building through expansion and string comparison
hits=0
for ((n = 0; n < 20000; n++)); do
  s=""
  for ((k = 0; k < 10; k++)); do s="${s}ab"; done
  [[ $s == "abababababababababab" ]] && ((hits++))
done
echo $hits
