# (f) expanded text lines written to a pipe
proc main {} {
  set word words
  for {set i 1} {$i <= 100000} {incr i} { puts "Line $i of $word" }
}
main
