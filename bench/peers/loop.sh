# (a) a counted loop of arithmetic assignments
x=0 i=0
for ((n = 0; n < 300000; n++)); do
  ((i = i + 1, x = (x + i * 3 - 7) % 1000003))
done
echo $x
