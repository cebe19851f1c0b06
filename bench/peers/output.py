# (f) expanded text lines written to a pipe
word = "words"
for i in range(1, 100001):
    print(f"Line {i} of {word}")
