#!/usr/bin/env bash
# Every text the user sees comes from the text table in res/: no Chinese (or full-width) text
# stands in a string or character literal of the code outside res/. Left aside: the tests and
# the benchmarks' generated data (tests/, bench/), the store's table and column names, which
# are SQL identifiers (store/StoreNames.h, and the same names inside SQL text anywhere), and
# the names the bookmark import files links under, which are catalogue data
# (bookmarks/FolderNames.h). Comments are not literals. Called with the build folder as $1,
# which it does not need.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"

# Prints file:line: literal for each literal that holds Chinese text other than the
# identifiers; the identifiers are the literals of the first argument's file.
scan() {
  perl -CS -e '
    use strict; use warnings;
    my $wide = qr/[\x{2E80}-\x{9FFF}\x{F900}-\x{FAFF}\x{FE30}-\x{FE4F}\x{FF00}-\x{FFEF}]/;
    sub literals {  # (text) -> list of [line, literal], comments skipped
      my ($s) = @_; my @out; my $line = 1; my $i = 0; my $n = length $s;
      while ($i < $n) {
        my $c = substr($s, $i, 1);
        if ($c eq "\n") { $line++; $i++; next; }
        my $two = substr($s, $i, 2);
        if ($two eq "//") { my $e = index($s, "\n", $i); $i = $e < 0 ? $n : $e; next; }
        if ($two eq "/*") {
          my $e = index($s, "*/", $i + 2); $e = $n - 2 if $e < 0;
          $line += (substr($s, $i, $e + 2 - $i) =~ tr/\n//); $i = $e + 2; next;
        }
        if ($c eq "R" && substr($s, $i + 1, 1) eq "\"" && ($i == 0 || substr($s, $i - 1, 1) !~ /\w/)) {
          my $open = index($s, "(", $i); my $delim = substr($s, $i + 2, $open - $i - 2);
          my $e = index($s, ")$delim\"", $open); $e = $n if $e < 0;
          my $t = substr($s, $i, $e + length($delim) + 2 - $i);
          push @out, [$line, $t]; $line += ($t =~ tr/\n//); $i += length $t; next;
        }
        # A quote that is a digit separator (1'\''000) starts nothing.
        if ($c eq "\"" || ($c eq "'\''" && !($i > 0 && substr($s, $i - 1, 1) =~ /[0-9A-Fa-f]/))) {
          my $j = $i + 1;
          while ($j < $n && substr($s, $j, 1) ne $c && substr($s, $j, 1) ne "\n") {
            $j++ if substr($s, $j, 1) eq "\\"; $j++;
          }
          push @out, [$line, substr($s, $i, $j + 1 - $i)]; $i = $j + 1; next;
        }
        $i++;
      }
      return @out;
    }
    # perl-base alone: no Encode, the text decoded by the core.
    sub slurp {
      my ($f) = @_; open my $h, "<:raw", $f or die "$f: $!\n"; local $/; my $s = <$h>;
      utf8::decode($s) or die "$f: not UTF-8\n"; return $s;
    }
    my ($names, @files) = @ARGV;
    my @identifiers = sort { length $b <=> length $a }
                      map { my $t = $_->[1]; $t =~ s/^"|"$//g; $t } literals(slurp($names));
    my $found = 0;
    for my $f (@files) {
      for my $l (literals(slurp($f))) {
        my $t = $l->[1];
        $t =~ s/\Q$_\E//g for @identifiers;
        next unless $t =~ $wide;
        print "$f:$l->[0]: $l->[1]\n"; $found = 1;
      }
    }
    exit $found;
  ' "$@"
}

# The scanner itself: a text in a literal is found, one in a comment or an identifier is not.
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
printf '%s\n' 'inline constexpr char kTable[] = "网址大全";' > "$sample/names.h"
printf '%s\n' '// "注释" is a comment' '/* and "这个"' 'too */' \
  'const char* q = R"(SELECT * FROM "网址大全")";' 'QString t = QStringLiteral("书签");' \
  "int n = 1'000; QChar c = u'网';" > "$sample/code.cpp"
expected="$sample/code.cpp:5: \"书签\"
$sample/code.cpp:6: '网'"
got=$(scan "$sample/names.h" "$sample/code.cpp" || true)
if [ "$got" != "$expected" ]; then
  echo "texts: the literal scanner is broken; it found:" >&2
  echo "$got" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.in' ':!res/' ':!tests/' ':!bench/' \
                     ':!store/StoreNames.h' ':!bookmarks/FolderNames.h')
rc=0
found=$(scan store/StoreNames.h "${files[@]}") || rc=$?
if [ $rc -ne 0 ]; then
  [ $rc -eq 1 ] || { echo "texts: the scan failed" >&2; exit 2; }
  echo "texts: Chinese text in code outside res/; give it an id in res/Texts.def:" >&2
  echo "$found" >&2
  exit 1
fi
echo "texts: no Chinese text in code outside res/ (${#files[@]} files)"
