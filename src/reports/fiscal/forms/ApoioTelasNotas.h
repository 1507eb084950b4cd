#pragma once

#include "reports/fiscal/NotasEmitidas.h"

#include <QString>

#include <functional>

class QLineEdit;

// What the issued-notes screens share: the progress window of a scan, the client given by CPF/CNPJ and the
// company line of the printed title.
namespace pellurix::relatorios {

// The shared progress window; its "Cancelar" stops the scan.
class ProgressoNaJanela : public AcompanhamentoNotas {
public:
    void abrir(const QString& texto, int maximo) override;
    void atualizar(const QString& texto, int posicao) override;
    bool cancelado() override;
    void fechar() override;

private:
    QString m_texto;
};

// On leaving the CPF/CNPJ field: digits only, the client's name beside it, a box when no client has it.
void Sai_Do_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome);
// The client look-up: the chosen client's CPF/CNPJ (digits) goes into the field, then the exit check.
void Escolhe_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome);

// The client filter after a scan: the CPF/CNPJ typed (spaces dropped) becomes the filter; when no listed note is
// of that client, the user may print without it. False when the report is not to go ahead.
bool Aplica_Filtro_Cliente(const QString& clienteDigitado, QString& filtro, const std::function<bool()>& haNotasDoFiltro);

// "<branch> - <company name> / Período : <start> á <end>".
QString Titulo_Empresa_Notas(const QString& filial, const QString& inicial, const QString& final);

} // namespace pellurix::relatorios
