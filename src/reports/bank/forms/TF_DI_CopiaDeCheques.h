#pragma once

#include "reports/frame/forms/TelaRelatorio.h"

// "Cópia de cheque": each issued cheque of a number range of one own account with the payables it paid, its
// amount in words and the payment voucher's signature block.
namespace pellurix::relatorios {

class TF_DI_CopiaDeCheques : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_CopiaDeCheques(QWidget* pai = nullptr);

    // Preset for one cheque, as the cash screens open it: the number in both edits, the account chosen
    // (none when the list does not hold it).
    void Prepara_Cheque(const QString& numero, const QString& conta);

    QLineEdit* C_DataIni = nullptr; // first cheque number
    QLineEdit* C_DataFim = nullptr; // last cheque number
    QComboBox* C_NroConta = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioCopiaCheque"); }
};

// Opens the copy for one cheque and account, modally.
void Abre_Copia_De_Cheque(const QString& numero, const QString& conta);

} // namespace pellurix::relatorios
