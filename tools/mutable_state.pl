#!/usr/bin/perl
# The mutable state that the sources named on the command line keep outside a header's
# records, for tools/check_layers.sh: one line for each
#   global FILE: NAME       a variable at file scope (in a namespace or none) that is no
#                           constant: not constexpr, not a const object, not a const
#                           pointer, not a reference to const;
#   singleton FILE: NAME    a function that hands out a mutable reference to a static
#                           variable of its own (`Foo& Bar() { static Foo foo; return foo; }`).
# It reads the sources as text: comments, strings and preprocessor lines are blanked, and
# braces, semicolons and brackets are enough to tell a namespace, a function, a class and
# a statement apart in the way the project writes them.
use strict;
use warnings;

local $/;

sub squish {
  my $text = shift;
  $text =~ s/\s+/ /g;
  $text =~ s/^ //;
  $text =~ s/ $//;
  return $text;
}

# The text cut at the commas that stand outside every bracket.
sub top_level_pieces {
  my $text = shift;
  my @pieces;
  my $depth = 0;
  my $piece = '';
  for my $ch (split //, $text) {
    $depth++ if $ch =~ /[\(\[\{]/;
    $depth-- if $ch =~ /[\)\]\}]/;
    if ($ch eq ',' && $depth == 0) {
      push @pieces, $piece;
      $piece = '';
      next;
    }
    $piece .= $ch;
  }
  push @pieces, $piece;
  return @pieces;
}

# The names that a statement at file scope gives to mutable variables.
sub mutable_names {
  my $statement = shift;
  return () if $statement =~ /^(?:using|typedef|template|class|struct|enum|union|friend|static_assert|namespace|extern|return|Q_[A-Z_]+|TAV_[A-Z_]+)\b/;
  return () if $statement =~ /\b(?:constexpr|operator)\b/;
  1 while $statement =~ s/<[^<>;]*>//;  # template arguments
  my @names;
  my $first = 1;
  my $base = '';
  for my $piece (top_level_pieces($statement)) {
    my $decl = $piece;
    $decl =~ s/=.*//s;            # the initializer
    $decl =~ s/\{[^{}]*\}\s*$//;  # a braced initializer
    $decl = squish($decl);
    if ($decl =~ /^[^()]*\(\s*\*\s*(\w+)\s*\)\s*\(/) {  # a function pointer
      push @names, $1;
      next;
    }
    return () if $decl =~ /\(/;  # a function
    $decl =~ s/(?:\s*\[[^\]]*\])+$//;  # array bounds
    next unless $decl =~ /(\w+)$/;
    my $name = $1;
    return () if $first && $decl !~ /\W/ && $statement !~ /^\w+$/;
    my $type = substr($decl, 0, length($decl) - length($name));
    # The declarators after the first share its type but for their own * and &.
    if ($first) {
      ($base = $type) =~ s/[\s*&]*$//;
    } else {
      $type = "$base $type";
    }
    $first = 0;
    if ($type =~ /\bconst\b/) {
      # A const object, a const pointer or a reference to const is no state that changes.
      my $lastConst = 0;
      $lastConst = $-[0] while $type =~ /\bconst\b/g;
      my $lastIndirection = -1;
      $lastIndirection = $-[0] while $type =~ /[*&]/g;
      next if $lastConst > $lastIndirection || $type =~ /&\s*$/;
    }
    push @names, $name;
  }
  return @names;
}

for my $file (@ARGV) {
  open my $in, '<', $file or die "$file: $!\n";
  my $source = <$in>;
  close $in;
  # Strings, characters and comments blanked, then the preprocessor's lines.
  $source =~ s{(R"([^(\s]*)\(.*?\)\2")|("(?:[^"\\\n]|\\.)*")|('(?:[^'\\\n]|\\.)*')|(//[^\n]*)|(/\*.*?\*/)}
              {defined $1 || defined $3 ? '""' : defined $4 ? "''" : ' '}gse;
  $source =~ s/^[ \t]*#(?:[^\n]*\\\n)*[^\n]*//mg;

  # The blocks around the current statement: 'ns' for a namespace, ['fn', head] for a
  # function's body, ['cls', head] for a class's, 'blk' for any other.
  my @stack;
  my $statement = '';
  my %singletons;
  my $at_file_scope = sub { return !grep { ref($_) || $_ ne 'ns' } @stack; };
  my $function_head = sub {
    for (my $i = $#stack; $i >= 0; $i--) {
      next unless ref $stack[$i];
      return $stack[$i][0] eq 'fn' ? $stack[$i][1] : undef;
    }
    return undef;
  };
  # A static variable of a function that answers a mutable reference makes it a singleton.
  my $note_static = sub {
    my $text = squish(shift);
    return unless $text =~ /^static\b/ && $text !~ /\bconstexpr\b/;
    my $head = $function_head->();
    return unless defined $head;
    1 while $head =~ s/<[^<>]*>//;
    return unless $head =~ /^(.*?)((?:\w+::)*~?\w+)\s*\(/;
    my ($returns, $name) = ($1, $2);
    $singletons{$name} = 1 if $returns =~ /&\s*$/ && $returns !~ /\bconst\b/;
  };
  my @chunks = split /([{};])/, $source;
  my $skip_braces = sub {  # from an opening brace to the one that closes it
    my $k = shift;
    my $depth = 1;
    while (++$k < @chunks) {
      $depth++ if $chunks[$k] eq '{';
      $depth-- if $chunks[$k] eq '}';
      last if $depth == 0;
    }
    return $k;
  };
  for (my $k = 0; $k < @chunks; $k++) {
    my $chunk = $chunks[$k];
    if ($chunk eq '{') {
      my $text = squish($statement);
      my $opened = () = $statement =~ /\(/g;
      my $closed = () = $statement =~ /\)/g;
      if ($opened > $closed) {  # within brackets: an initializer or a lambda
        $k = $skip_braces->($k);
        $statement .= ' {} ';
        next;
      }
      if ($at_file_scope->()) {
        if ($text =~ /^(?:inline\s+)?namespace\b/ || $text =~ /^extern\s*""$/) {
          push @stack, 'ns';
          $statement = '';
          next;
        }
        my $bare = $text;
        1 while $bare =~ s/<[^<>;]*>//;
        if ($bare =~ /(?<![=!<>])=(?!=)/ ||
            ($bare !~ /\(/ && $bare !~ /^(?:class|struct|enum|union|template)\b/ && $bare =~ /\w$/)) {
          $k = $skip_braces->($k);  # a variable's braced initializer
          $statement .= ' {} ';
          next;
        }
      }
      $note_static->($statement);
      if ($text =~ /^(?:template\s*.*?)?\b(?:class|struct|union|enum)\b/ && $text !~ /\)\s*$/) {
        push @stack, ['cls', $text];
      } elsif ($text =~ /\)/ && $text !~ /^(?:if|for|while|switch|catch|do|else)\b/ && $text !~ /[=,]\s*$/) {
        push @stack, ['fn', $text];
      } else {
        push @stack, 'blk';
      }
      $statement = '';
    } elsif ($chunk eq '}') {
      pop @stack;
      $statement = '';
    } elsif ($chunk eq ';') {
      if ($at_file_scope->()) {
        print "global $file: $_\n" for mutable_names(squish($statement));
      } else {
        $note_static->($statement);
      }
      $statement = '';
    } else {
      $statement .= $chunk;
    }
  }
  print "singleton $file: $_\n" for sort keys %singletons;
}
