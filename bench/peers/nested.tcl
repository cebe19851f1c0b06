# (e) nested loops with an if/elseif chain
proc main {} {
  set count 0
  for {set i 1} {$i <= 600} {incr i} {
    for {set j 1} {$j <= 600} {incr j} {
      set k [expr {($i * $j) % 7}]
      if {$k == 0} {
        incr count 1
      } elseif {$k == 1} {
        incr count 2
      } elseif {$k < 4} {
        incr count 3
      } else {
        incr count -1
      }
    }
  }
  puts $count
}
main
