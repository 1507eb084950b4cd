#pragma once

#include "nfce/GerenciadorNFCe.h"
#include "shared/forms/FormularioBase.h"

#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The NFC-e manager: the logged branch's consumer invoices over a date range, the selected one's details,
// and its send, print, XML rebuild and number voiding.
namespace pellurix {

class TF_NFc000_Gerenciador : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFc000_Gerenciador(QWidget* pai = nullptr);
    ~TF_NFc000_Gerenciador() override;

    QLineEdit* edtDataInicial = nullptr;
    QLineEdit* edtDataFinal = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QTableView* Grid = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    QButtonGroup* rgConsultarPor = nullptr;
    QLabel* lblChave = nullptr;
    QLabel* lblRecibo = nullptr;
    QLabel* lblPasta = nullptr;
    QLabel* lblArquivo = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblMotivo = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnConsultar = nullptr;
    QPushButton* btnConsultaCompleta = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnRecriarXml = nullptr;
    QPushButton* btnInutilizar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPlainTextEdit* M_Andamento = nullptr;
    QCheckBox* chkCancelarTentativas = nullptr;

    void Atualiza_Lista(); // showing and the refresh button: the logged branch
    void Periodo_Todas_Filiais(); // Enter on the end date
    void btnEnviarClick();
    void btnImprimirClick();
    void btnRecriarXmlClick();
    void btnInutilizarClick();
    void Pesquisa(const QString& texto);

    // The rows as listed.
    const std::vector<LinhaGerenciadorNFCe>& linhas() const { return m_linhas; }
    int linhaAtual() const;
    void selecionar(int linha);

protected:
    void showEvent(QShowEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrar(std::vector<LinhaGerenciadorNFCe> linhas);
    void aoMudarLinha();
    bool datas(QDate& inicio, QDate& fim) const;

    std::vector<LinhaGerenciadorNFCe> m_linhas;
    QStandardItemModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace pellurix
