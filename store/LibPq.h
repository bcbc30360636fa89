#pragma once

// libpq, loaded when the first server connection is made: a program on a catalogue file
// never maps it (nor the Kerberos, LDAP and TLS libraries it brings). The server engine
// calls libpq by its own names, which this header points at the loaded library.
#include <libpq-fe.h>

namespace libpq {

// The functions of libpq the server engine calls.
struct Functions {
    decltype(&::PQbackendPID) backendPID;
    decltype(&::PQclear) clear;
    decltype(&::PQcmdTuples) cmdTuples;
    decltype(&::PQconnectdbParams) connectdbParams;
    decltype(&::PQconsumeInput) consumeInput;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQexec) exec;
    decltype(&::PQexecParams) execParams;
    decltype(&::PQfinish) finish;
    decltype(&::PQfname) fname;
    decltype(&::PQfreemem) freemem;
    decltype(&::PQftype) ftype;
    decltype(&::PQgetisnull) getisnull;
    decltype(&::PQgetlength) getlength;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQnfields) nfields;
    decltype(&::PQnotifies) notifies;
    decltype(&::PQntuples) ntuples;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQstatus) status;
    decltype(&::PQtransactionStatus) transactionStatus;
};

// The library's functions, loaded on the first call. When libpq cannot be loaded, a
// connection fails as one to an unreachable server does: PQconnectdbParams gives no
// connection, PQstatus tells CONNECTION_BAD and PQerrorMessage why the library is missing.
const Functions& Api();

}  // namespace libpq

#ifndef LINVEX_LIBPQ_LOADER
#define PQbackendPID (libpq::Api().backendPID)
#define PQclear (libpq::Api().clear)
#define PQcmdTuples (libpq::Api().cmdTuples)
#define PQconnectdbParams (libpq::Api().connectdbParams)
#define PQconsumeInput (libpq::Api().consumeInput)
#define PQerrorMessage (libpq::Api().errorMessage)
#define PQexec (libpq::Api().exec)
#define PQexecParams (libpq::Api().execParams)
#define PQfinish (libpq::Api().finish)
#define PQfname (libpq::Api().fname)
#define PQfreemem (libpq::Api().freemem)
#define PQftype (libpq::Api().ftype)
#define PQgetisnull (libpq::Api().getisnull)
#define PQgetlength (libpq::Api().getlength)
#define PQgetvalue (libpq::Api().getvalue)
#define PQnfields (libpq::Api().nfields)
#define PQnotifies (libpq::Api().notifies)
#define PQntuples (libpq::Api().ntuples)
#define PQresultErrorField (libpq::Api().resultErrorField)
#define PQresultStatus (libpq::Api().resultStatus)
#define PQstatus (libpq::Api().status)
#define PQtransactionStatus (libpq::Api().transactionStatus)
#endif
