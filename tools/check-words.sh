#!/usr/bin/env bash
# Fails on the words the naming rules of docs/conventions.md (section 2:
# sized types, wide text, records) keep out of product code (every
# tracked C/C++ file outside tests/, bench/ and fuzz/):
#   long            as a type (fixed widths: TSI32, TSU64, ...)
#   wchar_t, L"..." wide text is UTF-16 in char16_t (u"...")
#   setlocale       numbers are read and written in the C locale
#   fwrite, memcpy or a Write of sizeof(<record type>)
#                   records go to files field by field, never as a block
# Comments and the contents of string literals are not searched.
#
# A justified exception carries the marker `check-words:` and its reason in a
# comment on the same line, or on a comment line just ahead of the statement:
#   // check-words: "%Lg" takes a long double
#   Value = va_arg(a_Arguments, long double);
# A marker without a reason does not count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' '*.c' '*.hpp' '*.inl' '*.cpp.in' '*.h.in' |
  perl -0 -ne 'chomp; print "$_\n" unless m{^(tests|bench|fuzz)/}' |
  perl -e '
use strict;
use warnings;
my $found = 0;
my $record = qr/sizeof\s*\(\s*(?:struct\s+|class\s+)?(?:[a-z]{1,3}[SC][A-Z]\w*|tag[A-Z]\w*)\s*\)/;
my @rules = (
    [qr/\blong\b/,          "long as a type"],
    [qr/\bwchar_t\b/,       "wchar_t"],
    [qr/\b(?:L|LR)["\x27]/, "wide literal L\"...\""],
    [qr/\bsetlocale\b/,     "setlocale"],
);
# The marker counts on the line itself, on the lines of the same statement
# above it, and on the comment lines just ahead of that statement.
sub marked
{
    my ($raw, $code, $i) = @_;
    for (my $k = $i; $k >= 0 && $k > $i - 6; --$k)
    {
        return 1 if $raw->[$k] =~ /check-words:\s*\S/;
        last if $k < $i && $code->[$k] =~ /[;{}]\s*$/;
    }
    return 0;
}
while (my $file = <STDIN>)
{
    chomp $file;
    open(my $in, "<:raw", $file) or die "$file: $!";
    local $/;
    my $text = <$in>;
    close $in;
    my @raw = split /\n/, $text, -1;
    # Blank out comments and literal contents, keeping every newline so that
    # line numbers stay right. Literal prefixes (L, u8, R) stay in the code.
    my $code = "";
    pos($text) = 0;
    while (pos($text) < length $text)
    {
        if ($text =~ /\G(\/\/[^\n]*)/gc)                       { $code .= " " x length $1; }
        elsif ($text =~ /\G(\/\*.*?\*\/)/gcs)                  { (my $c = $1) =~ s/[^\n]/ /g; $code .= $c; }
        elsif ($text =~ /\G(R"([^(\s]*)\((.*?)\)\2")/gcs)      { (my $c = $3) =~ s/[^\n]//g; $code .= "R\"\"$c"; }
        elsif ($text =~ /\G("(?:[^"\\\n]|\\.)*")/gc)           { $code .= "\"\""; }
        elsif ($text =~ /\G(\x27(?:[^\x27\\\n]|\\.)*\x27)/gc)  { $code .= "\x27\x27"; }
        elsif ($text =~ /\G([A-Za-z_]\w*|\d[\w.\x27]*|\s+|.)/gcs) { $code .= $1; }
    }
    my @lines = split /\n/, $code, -1;
    for my $i (0 .. $#lines)
    {
        my $line = $lines[$i];
        my @hits;
        for my $rule (@rules)
        {
            push @hits, $rule->[1] if $line =~ $rule->[0];
        }
        push @hits, "record written by size"
            if $line =~ /\b(?:fwrite|memcpy|g_MemCpy|Write|write)\s*\(/ && $line =~ $record;
        next unless @hits;
        next if marked(\@raw, \@lines, $i);
        (my $shown = $raw[$i]) =~ s/^\s+//;
        printf "%s:%d: %s: %s\n", $file, $i + 1, join(", ", @hits), $shown;
        $found = 1;
    }
}
exit $found;
' && echo "check-words: no banned word in product code" || {
  echo "check-words: banned words above (mend them, or mark a justified exception with a" \
    "'check-words: <reason>' comment)" >&2
  exit 1
}
