# (g) a menu answered many times (answers on standard input)
proc main {} {
  set a 0
  set b 0
  while 1 {
    foreach {letter text} {a "Add one" b "Add two" q Quit} { puts "$letter - $text" }
    puts -nonewline "\nPlease select an option: "
    if {[gets stdin answer] < 0} break
    set answer [string tolower [string trim $answer]]
    if {$answer eq "a"} {
      incr a
    } elseif {$answer eq "b"} {
      incr b 2
    } elseif {$answer eq "q"} {
      break
    }
  }
  puts "$a $b"
}
main
