#pragma once

#include "sales/orders/ListaRecuperacao.h"
#include "shared/forms/FormularioBase.h"

#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "Recuperar Documento": the unfinished documents kept by the recovery journal, the logged user's own
// first, newest first, never the one open on screen. Enter recovers the row (its salesperson's password
// first), Ctrl+Delete discards it, Esc leaves. The answer is sCodigoRecuperacaoEscolhido.
namespace pellurix {

class TF_RecuperaDoc : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_RecuperaDoc(QWidget* pai = nullptr);

    int TipoDocRecuperacao = 0;
    QString sCodigoRecuperacaoAtual = QStringLiteral("0");
    QString sCodigoRecuperacaoEscolhido;

    QLabel* lbDocumento = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* BtnRecuperar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnVoltar = nullptr;

    void carregar();
    void BtnRecuperarClick();
    void BtnExcluirClick();
    int linhas() const { return int(m_documentos.size()); }

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    const DocumentoARecuperar* atual() const;
    bool autoriza(const QString& acao, const DocumentoARecuperar& documento);

    QList<DocumentoARecuperar> m_documentos;
};

} // namespace pellurix
