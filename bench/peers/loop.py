# (a) a counted loop of arithmetic assignments
x = 0
i = 0
for _ in range(1000000):
    i = i + 1
    x = (x + i * 3 - 7) % 1000003
print(x)
