# (h) a text file written line by line, then read back to its end
proc main {} {
  set word words
  set f [open bench_files.txt w]
  for {set i 1} {$i <= 50000} {incr i} { puts $f "Line $i of $word" }
  close $f
  set n 0
  set f [open bench_files.txt r]
  while {[gets $f line] >= 0} { incr n }
  close $f
  file delete bench_files.txt
  puts $n
}
main
