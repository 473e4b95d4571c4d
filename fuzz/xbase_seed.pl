#!/usr/bin/perl
# Writes a dBase IV table with a memo file through Perl's XBase (an independent writer) as a
# seed of the dBase fuzz target: the .dbf, the separator of FuzzInput.h, the .dbt.
use strict;
use warnings;
use XBase;
use File::Temp qw(tempdir);

my $out = shift or die "usage: $0 SEED_FILE\n";
my $dir = tempdir(CLEANUP => 1);
my $table = XBase->create(
    name           => "$dir/xbase.dbf",
    field_names    => [qw(_NAZWA _ILOSC _OK _NOTATKA _CENA)],
    field_types    => [qw(C N L M C)],
    field_lengths  => [60, 10, 1, 10, 20],
    field_decimals => [0, 0, 0, 0, 0],
    version        => 4,
) or die XBase->errstr;
my @rows = (
    ["PRZEW\xD3D LGY 1X1,5 \xAF\xD3\xA3TY", 12, 1, "Kr\xF3tka notatka", "12,30"],
    ["GNIAZDO PODW\xD3JNE", -1, 0, ("D\xB3uga notatka. " x 80), "7,99"],
    ["WY\xA3\xA5CZNIK B16", 0, undef, undef, ""],
);
for my $i (0 .. $#rows) {
    $table->set_record($i, @{ $rows[$i] }) or die $table->errstr;
}
$table->delete_record(1);
$table->close;

open(my $fh, '>:raw', $out) or die "$out: $!";
for my $part ("$dir/xbase.dbf", "SEP", "$dir/xbase.dbt") {
    if ($part eq "SEP") {
        print $fh "\n\@\@ZELVORA-DBT\@\@\n";
        next;
    }
    open(my $in, '<:raw', $part) or die "$part: $!";
    local $/;
    print $fh scalar <$in>;
    close $in;
}
close $fh;
