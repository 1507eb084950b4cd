#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The header fields of the previous NF-e screen's recipient tab: nature of operation (insert, delete, the
// housing cheques of nature 001), country, IE indicator, purpose with its referenced documents, and the
// presence indicator. Lists are locked behind "<--Habilitar"; the rules are the shared header core's.
namespace pellurix {

class GrupoCabecalhoLegadoNF : public QWidget {
    Q_OBJECT
public:
    GrupoCabecalhoLegadoNF(nfe::NotaEntrada& nota, QWidget* pai);

    // The record into the fields; the nature list read again from the table.
    void atualizar();
    void recarregarNaturezas();
    // BtnNF_ReferenciadaClick for a chosen file (the dialog's answer).
    void lerChaveDoArquivo(const QString& arquivo);

private:
    void incluirNatureza();
    void excluirNatureza();
    void sairFinalidade();
    void habilitarReferencias(bool habilitar);

    nfe::NotaEntrada& m_nota;
    QComboBox* m_natureza = nullptr;
    QComboBox* m_pais = nullptr;
    QLabel* m_codigoPais = nullptr;
    QComboBox* m_indicadorIE = nullptr;
    QComboBox* m_finalidade = nullptr;
    QComboBox* m_presenca = nullptr;
    QLineEdit* m_chave = nullptr;
    QPushButton* m_buscaChave = nullptr;
    QLineEdit* m_ecf = nullptr;
    QLineEdit* m_coo = nullptr;
};

} // namespace pellurix
