#pragma once

#include "reports/fiscal/NotasServicoEmitidas.h"
#include "reports/fiscal/forms/ApoioTelasNotas.h"

#include <optional>

class QPlainTextEdit;
class QTableWidget;

// The report of the NFS-e a branch issued: "Visualizar" reads the branch's signed files and lists the notes,
// green when authorised and red when cancelled, with the ISS totals in the log; "Imprimir" prints the list;
// the exports read the files again and write "NFeEmitidas" into "Enviados\" for the report e-mail screen.
namespace pellurix::relatorios {

class TF_DI_VendasPorNFemitidasNFSe : public TelaNotasDaFilial {
    Q_OBJECT
public:
    explicit TF_DI_VendasPorNFemitidasNFSe(QWidget* pai = nullptr);

    void VisualizarNotas() override;
    // The notes the list shows now (the client filter applied).
    QList<NotaServicoEmitida> notasVisiveis() const;

    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* edVendedor = nullptr;
    QLineEdit* edDataRPS = nullptr;
    QLineEdit* edDtComp = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;

private:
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
