# (h) a text file written line by line, then read back to its end
import os
word = "words"
with open("bench_files.txt", "w") as f:
    for i in range(1, 50001):
        f.write(f"Line {i} of {word}\n")
n = 0
with open("bench_files.txt") as f:
    while True:
        line = f.readline()
        if not line:
            break
        n += 1
os.remove("bench_files.txt")
print(n)
