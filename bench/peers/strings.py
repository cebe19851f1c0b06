# (b) string building through expansion and string comparison
hits = 0
for _ in range(60000):
    s = ""
    for _ in range(10):
        s = f"{s}ab"
    if s == "abababababababababab":
        hits += 1
print(hits)
