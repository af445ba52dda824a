#!/usr/bin/env bash
# Fails on a script facade operation (Scripts/Script/*.cpp) whose whole body
# records its call in the script log and does nothing else: the scripts that
# call it would pass their tests on the log while the world stays as it was.
# A body counts as log-only when every statement is a ScriptLog::Record call
# (guarded by a condition or not), a "(void)" cast or a return of a constant
# (true, false, 0, nullptr, {}, an empty call like None()).
#
# The operations named in the allow list below are still log-only and wait
# for their work; each is reported once it does more, so the list can only
# shrink. Each offence is printed as <file>: <Class::Operation>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z 'Scripts/Script/*.cpp' |
  perl -0 -ne 'chomp; print "$_\n"' |
  perl -e '
use strict;
use warnings;

# Still log-only, by name: none is left. An operation may be named here
# only while its work waits, and is reported once it does more.
my @allowed = qw();
my %allowed = map { $_ => 0 } @allowed;

# Comments go, and the contents of string and character literals, so that
# a brace or a semicolon inside one counts for nothing.
sub plain
{
    my ($text) = @_;
    $text =~ s{(//[^\n]*)|(/\*.*?\*/)|("(?:\\.|[^"\\\n])*")|(\x27(?:\\.|[^\x27\\\n])*\x27)}{
        defined $1 ? "" : defined $2 ? ($2 =~ tr/\n//dcr) : defined $3 ? "\"\"" : "\x27 \x27"
    }gse;
    return $text;
}

sub log_only
{
    my ($body) = @_;
    my @statements = grep { /\S/ } split /;/, $body;
    return 0 unless @statements;
    my $recorded = 0;
    for my $statement (@statements)
    {
        # A guard ("if (<condition>)", braces) around the record changes nothing.
        $statement =~ s/^[\s{}]+|[\s{}]+$//g;
        $statement =~ s/^(?:else\s+)?if\s*(\((?:[^()]++|(?1))*\))\s*\{?\s*//;
        next if $statement eq "";
        if ($statement =~ /^ScriptLog::Record\s*\(/) { $recorded = 1; next; }
        next if $statement =~ /^\(void\)/;
        next if $statement =~ /^return(?:\s+(?:true|false|0|nullptr|\{\}|[A-Za-z_]\w*\(\)))?$/;
        return 0;
    }
    return $recorded;
}

my $bad = 0;
while (my $file = <STDIN>)
{
    chomp $file;
    open(my $in, "<", $file) or die "$file: $!";
    my $text = plain(do { local $/; <$in> });
    close $in;
    # A definition starts a line: "<type> Class::Operation(<arguments>) [const]"
    # and its opening brace on the next line, as the format puts it.
    while ($text =~ /\n[A-Za-z_][\w:<>,\s\*&]*?\b([A-Z]\w*::~?\w+)\s*\(([^;{}]*)\)\s*(?:const\s*)?(?:noexcept\s*)?\n\{/g)
    {
        my $name = $1;
        my ($start, $depth, $at) = (pos($text), 1, pos($text));
        while ($depth && $at < length $text)
        {
            my $c = substr($text, $at++, 1);
            $depth += $c eq "{" ? 1 : $c eq "}" ? -1 : 0;
        }
        my $body = substr($text, $start, $at - $start - 1);
        next unless log_only($body);
        if (exists $allowed{$name})
        {
            $allowed{$name} = 1;
            next;
        }
        print "$file: $name records its call and does nothing else\n";
        $bad = 1;
    }
}
for my $name (@allowed)
{
    next if $allowed{$name};
    print "tools/check-facade.sh: $name is allowed as log-only but does more now (or is gone): take it off the list\n";
    $bad = 1;
}
if ($bad)
{
    print "check-facade: a facade operation must act on the world through the game and the engine\n";
    exit 1;
}
print "check-facade: no facade operation is a log line alone (" . scalar(@allowed) . " allowed by name)\n";
'
