// Starts the shipped program once the runtime is ready, in place of the loader's own start.
// That one ends the program as main returns, by throwing to stop its caller; here main returns
// with the program running on in the page's loop, and a page's first exception costs about a
// millisecond before the window's first frame.
addOnPostRun(() => {
  // The command line as the loader's start makes it: the program's name, then its arguments.
  const args = [thisProgram, ...arguments_];
  const argv = stackAlloc((args.length + 1) * 4);
  args.forEach((arg, i) => {
    HEAP32[(argv >> 2) + i] = allocateUTF8OnStack(arg);
  });
  HEAP32[(argv >> 2) + args.length] = 0;
  try {
    _main(args.length, argv);
  } catch (failure) {
    handleException(failure);
  }
});
