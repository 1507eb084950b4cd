#pragma once

#include "reports/fiscal/NotasEmitidas.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/TelaRelatorio.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

// What the issued-notes screens share: their filters and buttons, the progress window of a scan, the client
// given by CPF/CNPJ and the company line of the printed title.
namespace pellurix::relatorios {

class GrupoOpcoes;

// The legend's green (50176) of an authorised note and the red of a cancelled one, on the grid and in print.
inline const QColor kVerdeNotaAutorizada(0, 196, 0);
inline const QColor kVermelhoNotaCancelada(Qt::red);

// The frame of the issued-notes screens: the period, the cancellation choice, the branch and the client on top;
// "Visualizar" (F8) first in the button row; the exports as "NFeEmitidas" into "Enviados\".
class TelaNotasDaFilial : public TelaRelatorio {
    Q_OBJECT
public:
    // "Visualizar" (F8): the scan, the client filter and the list.
    virtual void VisualizarNotas() = 0;

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_ClienteFin = nullptr;
    QLineEdit* C_NomeClienteFin = nullptr;
    GrupoOpcoes* RG_Filtrar_NF_Canceladas = nullptr;

protected:
    // `sigla` names the documents in the cancellation choice; `clientePorCpfCnpj` says so on the client field.
    TelaNotasDaFilial(const QString& nome, const QString& legenda, const QString& sigla, bool clientePorCpfCnpj,
        QWidget* pai);

    // Once the screen's own buttons are in: "Visualizar" first in the row, the defaults, the focus on the start.
    void concluiMontagem();

    // The period typed, or nothing after the box; checked before any file is read.
    std::optional<Periodo> periodoInformado() const;
    QString tituloEmpresa() const;

    QString nomeExportacao() const override { return QStringLiteral("NFeEmitidas"); }
    QString arquivoExportacao(FormatoExportacao formato) const override;
    QString pastaExportacao() const override;
    bool teclasProprias(QKeyEvent* evento) override;
};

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
