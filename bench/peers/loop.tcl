# (a) a counted loop of arithmetic assignments
proc main {} {
  set x 0
  set i 0
  for {set n 0} {$n < 1000000} {incr n} {
    set i [expr {$i + 1}]
    set x [expr {($x + $i * 3 - 7) % 1000003}]
  }
  puts $x
}
main
