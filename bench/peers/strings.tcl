# (b) string building through expansion and string comparison
proc main {} {
  set hits 0
  for {set n 0} {$n < 60000} {incr n} {
    set s ""
    for {set k 0} {$k < 10} {incr k} { set s "${s}ab" }
    if {$s eq "abababababababababab"} { incr hits }
  }
  puts $hits
}
main
