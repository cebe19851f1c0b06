# (d) procedure calls with arguments
proc add {a b} { global total; set total [expr {$total + $a * $b}] }
proc main {} {
  global total
  set total 0
  for {set n 0} {$n < 300000} {incr n} { add 3 4 }
  puts $total
}
main
