# (d) procedure calls with arguments
total = 0
def add(a, b):
    global total
    total = total + a * b
for _ in range(300000):
    add(3, 4)
print(total)
