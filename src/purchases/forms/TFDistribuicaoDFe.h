#pragma once

#include "purchases/DownloadXmlFornecedor.h"
#include "shared/forms/FormularioBase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Download XML": the supplier invoice to import, picked from disk or downloaded by its access key in a branch's
// name. The caller sets the branch, shows it modally and reads the result.
namespace pellurix::compras {

class TFDistribuicaoDFe : public FormularioBase {
    Q_OBJECT
public:
    explicit TFDistribuicaoDFe(QWidget* pai = nullptr);

    int Filial = 0;
    const ResultadoDistribuicaoDFe& resultado() const { return m_resultado; }

    QComboBox* cbbC_Filial = nullptr;
    QLineEdit* edtChave = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnDownload = nullptr;

    // The digits typed in the key field.
    QString chaveDigitada() const;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Atualiza_Filial();
    void selecionarXml();
    void downloadXml();
    void concluir(const QString& arquivo);

    ResultadoDistribuicaoDFe m_resultado;
};

// Shows the window for the branch and answers what it closed with.
ResultadoDistribuicaoDFe Abre_DistribuicaoDFe(int filial);

// Registers the window under kTelaDistribuicaoDFe: it opens modally for the branch set by
// Define_Filial_DistribuicaoDFe and leaves its result in Resultado_DistribuicaoDFe.
void registrarTelaDistribuicaoDFe(const std::function<void(const QString&, std::function<void()>)>& alvoMenu);

} // namespace pellurix::compras
