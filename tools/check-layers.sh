#!/usr/bin/env bash
# Fails on an #include against the layering of docs/conventions.md: a
# library that includes a library it does not link, or an engine folder that
# includes a folder of a later layer. The order is read from the block
# between "check-layers: begin" and "check-layers: end" in
# docs/conventions.md, so the page and the check cannot disagree.
#
# Every tracked C/C++ file of the product is read (tests/, bench/ and fuzz/
# include what their executables link and are left out). Only quoted
# includes with a folder count: "bedrock/kernel/ts_string.h" belongs to
# bedrock, "engine/core/ts_timer.h" to the engine's folder engine/core.
# Each offence is printed as <file>:<line>: includes "<path>" (<why>).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' '*.c' '*.hpp' '*.inl' '*.inc' |
  perl -0 -ne 'chomp; print "$_\n" unless m{^(tests|bench|fuzz)/}' |
  perl -e '
use strict;
use warnings;

# The rules: "<library>: <what it links>..." and, after "engine folders",
# one line per layer of engine folders, lowest first.
open(my $doc, "<", "docs/conventions.md") or die "docs/conventions.md: $!";
my ($in, $folders) = (0, 0);
my (%links, @layers);
while (my $line = <$doc>)
{
    if ($line =~ /check-layers: begin/) { $in = 1; next; }
    last if $line =~ /check-layers: end/;
    next unless $in;
    next if $line =~ /^\s*(```|$)/;
    if ($line =~ /^\s*#/) { $folders = 1 if $line =~ /engine folders/; next; }
    if (!$folders)
    {
        $line =~ /^\s*([\w\/]+):\s*(.*?)\s*$/ or die "docs/conventions.md: cannot read the layering line: $line";
        $links{$1} = [split /\s+/, $2];
    }
    else
    {
        push @layers, [split " ", $line];
    }
}
close $doc;
die "docs/conventions.md: no layering block (check-layers: begin ... end)\n" unless %links && @layers;

# What a library may include: itself, what it links and, in turn, what those link.
my %may;
for my $lib (keys %links)
{
    my %seen = ($lib => 1);
    my @todo = @{ $links{$lib} };
    while (@todo)
    {
        my $next = shift @todo;
        next if $seen{$next}++;
        die "docs/conventions.md: \"$lib\" links \"$next\", which has no line of its own\n" unless $links{$next};
        push @todo, @{ $links{$next} };
    }
    $may{$lib} = \%seen;
}
my %rank;
for my $i (0 .. $#layers)
{
    $rank{$_} = $i for @{ $layers[$i] };
}

# The library of a path ("platform/heap" for the stand-ins, "Scripts/Script"
# for the script facade, "Scripts/Script_Saga" for the script library that
# links it) and, inside the engine, its folder ("engine/components/gfx" for
# engine/components/gfx/dx9/...).
sub library
{
    my ($path) = @_;
    return $1 if $path =~ m{^(platform/[^/]+)/};
    return $1 if $path =~ m{^(Scripts/[^/]+)/};
    return $1 if $path =~ m{^([^/]+)/};
    return undef;
}
sub folder
{
    my ($path) = @_;
    return $1 if $path =~ m{^(engine/components/[^/]+)/};
    return $1 if $path =~ m{^(engine/[^/]+)/};
    return undef;
}

my $bad = 0;
while (my $file = <STDIN>)
{
    chomp $file;
    my $from = library($file);
    # Every stand-in has its line: a new one without it would go unchecked.
    if (defined $from && $from =~ m{^(platform|Scripts)/} && !$links{$from})
    {
        print "$file: the library $from has no line in docs/conventions.md, section 1\n";
        $bad = 1;
        next;
    }
    next unless defined $from && $links{$from};
    my $fromfolder = $from eq "engine" ? folder($file) : undef;
    if (defined $fromfolder && !defined $rank{$fromfolder})
    {
        print "$file: the engine folder $fromfolder is in no layer of docs/conventions.md\n";
        $bad = 1;
        next;
    }
    open(my $in, "<", $file) or die "$file: $!";
    while (my $line = <$in>)
    {
        next unless $line =~ /^\s*#\s*include\s*"([^"]+)"/;
        my $path = $1;
        my $to   = library($path);
        if (defined $to && $to =~ m{^(platform|Scripts)/} && !$links{$to})
        {
            print "$file:$.: includes \"$path\" (the library $to has no line in docs/conventions.md, section 1)\n";
            $bad = 1;
            next;
        }
        next unless defined $to && $links{$to};
        if (!$may{$from}{$to})
        {
            print "$file:$.: includes \"$path\" ($from does not link $to)\n";
            $bad = 1;
            next;
        }
        next unless defined $fromfolder && $to eq "engine";
        my $tofolder = folder($path);
        next unless defined $tofolder;
        if (!defined $rank{$tofolder})
        {
            print "$file:$.: includes \"$path\" (the engine folder $tofolder is in no layer)\n";
            $bad = 1;
        }
        elsif ($rank{$tofolder} > $rank{$fromfolder})
        {
            print "$file:$.: includes \"$path\" ($fromfolder sits below $tofolder)\n";
            $bad = 1;
        }
    }
    close $in;
}
if ($bad)
{
    print "check-layers: includes against the layering of docs/conventions.md (section 1)\n";
    exit 1;
}
'

# Every header's include guard is its own: two headers with one guard make
# the second included one vanish without a word wherever both are read
# (tests, benchmarks and fuzz targets too, which read product headers).
git ls-files -z '*.h' '*.hpp' |
  xargs -0 awk 'FNR == 1 && $1 == "#ifndef" { print $2 "\t" FILENAME } { nextfile }' |
  sort | awk -F'\t' '
    $1 == last { print "check-layers: " $2 " and " lastfile " share the include guard " $1; bad = 1 }
    { last = $1; lastfile = $2 }
    END { exit bad }'
