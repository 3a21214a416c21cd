<?php
function CommonGreeting($who) { return "hello " . $who; }
