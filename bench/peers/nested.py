# (e) nested loops with an if/elseif chain
count = 0
for i in range(1, 601):
    for j in range(1, 601):
        k = (i * j) % 7
        if k == 0:
            count += 1
        elif k == 1:
            count += 2
        elif k < 4:
            count += 3
        else:
            count -= 1
print(count)
