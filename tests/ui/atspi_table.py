#!/usr/bin/python3
"""Prints what a screen reader sees of a running program through AT-SPI, one
line per object, as a table separated by " | ":

    control | role | name | value | states | relations

control is the object's place in the tree (the program's windows are 1, 2...,
their children 1.1, 1.2...), indented by its depth; value is the object's
numeric value or, for an object with text, its text; states are the ones a
reader announces (focused, selected, checked); relations name the objects
that label this one or that it labels.

Usage: atspi_table.py <program name as AT-SPI knows it>
Exits 1 when no program of that name is on the bus.
"""
import sys

import pyatspi

ANNOUNCED = [(pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_SELECTED, "selected"),
             (pyatspi.STATE_CHECKED, "checked")]
RELATIONS = {pyatspi.RELATION_LABELLED_BY: "labelled by", pyatspi.RELATION_LABEL_FOR: "label for"}


def value_of(accessible):
    try:
        number = accessible.queryValue().currentValue
        return "%g" % number
    except NotImplementedError:
        pass
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def states_of(accessible):
    states = accessible.getState()
    return ",".join(name for state, name in ANNOUNCED if states.contains(state))


def relations_of(accessible):
    described = []
    for relation in accessible.getRelationSet():
        kind = RELATIONS.get(relation.getRelationType())
        if kind:
            targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
            described.append("%s %s" % (kind, ", ".join(targets)))
    return "; ".join(described)


def print_tree(accessible, place, depth):
    print(" | ".join([" " * (2 * depth) + place, accessible.getRoleName(), accessible.name,
                      value_of(accessible), states_of(accessible), relations_of(accessible)]))
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            print_tree(child, "%s.%d" % (place, index + 1), depth + 1)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        program = desktop.getChildAtIndex(index)
        if program is not None and program.name == sys.argv[1]:
            print("control | role | name | value | states | relations")
            for window in range(program.childCount):
                print_tree(program.getChildAtIndex(window), str(window + 1), 0)
            return 0
    print("no program %s on the accessibility bus" % sys.argv[1], file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
