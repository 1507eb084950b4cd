#pragma once

#include "nfe/emission/GerenciadorNFeLista.h"
#include "nfse/tela/EnvioTelaNFSe.h"
#include "testsupport/passeio/Estrada.h"

#include <QString>

// What the workshop's NFS-e roads share: the documents they act on, the NF manager's row of one, and the window the
// NFS-e screen's routines are given on a step.
namespace pellurix::passeio {

// The stored state of an NFS-e document ("P" pending, "A" authorised, "C" cancelled); empty when it no longer exists.
QString situacaoNFSe(int chave);
// The RPS number a document holds ("" when none: never sent).
QString rpsDoDocumento(int chave);
// The service order a document bills (0: a service of its own).
int ordemDoDocumento(int chave);

// A pending NFS-e document of the branch the road can act on (kind "nfse_doc", a meeting's guest taking its host's;
// `condicao` on its VEN_NFS_T1 row N and VEN_BASIC row VB, when given, says which): `enviadoPrimeiro`, mostly one sent
// already whose fate is unknown (it holds its RPS) when there is one; save in the walk's share of steps that draw any
// document of the branch. 0 when there is none.
int escolherPendente(ContextoPasso& c, bool enviadoPrimeiro, const QString& condicao = {});

// The NF manager's row of a document in NFS-e mode, as its list holds it.
nfe::LinhaGerenciadorNF linhaDoGerenciador(int chave);

// The NFS-e screen's window left out (nothing shown or printed, the send chosen at once); its wait window's first
// text, shown before the save, is the step's meeting point. A step that loses the municipality's answer loses the
// line with it: after the first request every one the step makes goes nowhere, as when the connection drops mid-send,
// so the document's fate stays unknown.
nfse::JanelaEnvioNFSe janelaDoPasso(ContextoPasso& c);

// Day 0's pending NFS-e documents, saved for a later send on the NFS-e screen: one billing the closed order `chaveOS`,
// one of a service of its own. The failures in Portuguese.
QStringList prepararNFSePendentes(int chaveOS);

} // namespace pellurix::passeio
