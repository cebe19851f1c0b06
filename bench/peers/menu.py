# (g) a menu answered many times (answers on standard input)
import sys
options = [("a", "Add one"), ("b", "Add two"), ("q", "Quit")]
a = b = 0
while True:
    for letter, text in options:
        print(f"{letter} - {text}")
    print("\nPlease select an option: ", end="")
    answer = sys.stdin.readline().strip().lower()
    if answer == "a":
        a += 1
    elif answer == "b":
        b += 2
    elif answer == "q" or answer == "":
        break
print(a, b)
