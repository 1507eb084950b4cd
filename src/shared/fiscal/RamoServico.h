#pragma once

#include <QString>

// A fiscal document with services (CFOP 5,933) names the service the company provides: the branch's
// OS-RAMO_SERVICO, a code of the LC 116 list ("14.01"). Asked only where such a document is issued.
namespace pellurix {

// True when the branch has the code (5 characters or more); otherwise the user is told where it is set
// (tab "NFS-e", "Código do Serviço (LC 116) Prestado Pela Empresa") and false. `documento`: "NFC-e", "NF-e".
bool Verifica_Ramo_Servico(const QString& filial, const QString& documento);
// The service item of the list an NF-e or NFC-e line of services carries for the branch's OS-RAMO_SERVICO: a
// group code ("14") as its first item ("14.01"), none as "01.01", an item as it is.
QString Item_Lista_Servico(const QString& ramoServico);

} // namespace pellurix
