#!/bin/sh
# Makes throw-away TLS files for the tests in the folder given: a certificate authority
# (cacert.pem), an EC server certificate for "localhost" and 127.0.0.1 (ssl_cert.pem,
# ssl_key.pem), an RSA one for the same names (rsa_cert.pem, rsa_key.pem) and DH parameters
# (dh_2048.pem). Keys live only as long as the test's folder; nothing here is kept.
set -e
cd "$1"
days=2
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca_key.pem -out cacert.pem \
  -days $days -subj "/CN=Kelk Test CA" 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' > server.ext
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ssl_key.pem -out ec.csr \
  -subj "/CN=localhost" 2>/dev/null
openssl x509 -req -in ec.csr -CA cacert.pem -CAkey ca_key.pem -CAcreateserial -out ssl_cert.pem \
  -days $days -extfile server.ext 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout rsa_key.pem -out rsa.csr -subj "/CN=localhost" 2>/dev/null
openssl x509 -req -in rsa.csr -CA cacert.pem -CAkey ca_key.pem -CAcreateserial -out rsa_cert.pem \
  -days $days -extfile server.ext 2>/dev/null
openssl genpkey -genparam -algorithm DH -pkeyopt group:ffdhe2048 -out dh_2048.pem 2>/dev/null
rm -f ec.csr rsa.csr server.ext cacert.srl
