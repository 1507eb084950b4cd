#pragma once

#include "reports/fiscal/NotasServicoEmitidas.h"
#include "reports/frame/forms/TelaRelatorio.h"

#include <optional>

class QPlainTextEdit;
class QTableWidget;

// The report of the NFS-e a branch issued: "Visualizar" reads the branch's signed files and lists the notes,
// green when authorised and red when cancelled, with the ISS totals in the log; "Imprimir" prints the list;
// the exports read the files again and write "NFeEmitidas" into "Enviados\" for the report e-mail screen.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_VendasPorNFemitidasNFSe : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_VendasPorNFemitidasNFSe(QWidget* pai = nullptr);

    // "Visualizar" (F8): the scan, the client filter and the list.
    void VisualizarNotas();
    // The notes the list shows now (the client filter applied).
    QList<NotaServicoEmitida> notasVisiveis() const;

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_ClienteFin = nullptr;
    QLineEdit* C_NomeClienteFin = nullptr;
    GrupoOpcoes* RG_Filtrar_NF_Canceladas = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* edVendedor = nullptr;
    QLineEdit* edDataRPS = nullptr;
    QLineEdit* edDtComp = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("NFeEmitidas"); }
    QString arquivoExportacao(FormatoExportacao formato) const override;
    QString pastaExportacao() const override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void montaFiltros();
    void montaGradeELog();
    // Reads the files and applies the client filter; false when nothing is to be listed or output.
    bool carregaNotas();
    void mostraLista();
    void mostraLinhaAtual(int linha);

    std::optional<ResultadoNotasServico> m_resultado;
    QString m_filtroCliente;
};

// The built-in layout of the list, in the frame's catalogue.
void registrarLayoutNotasServicoEmitidas();

} // namespace pellurix::relatorios
