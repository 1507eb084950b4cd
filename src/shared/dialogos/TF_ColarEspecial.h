#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <QList>
#include <QSqlDatabase>

class QPushButton;
class QTableWidget;

// "Colar Especial": a clipboard shared by the installations of one company group, kept in the table
// AREA_TRANSF of the remote MySQL base. The system reads and deletes its rows; it writes none.
namespace pellurix {

struct LinhaAreaTransferencia {
    QString texto;
    QString usuarioWindows;
    int sequencia = 0;
};

// The rows of one company group on the given connection, newest first, and their removal.
class AreaTransferencia {
public:
    explicit AreaTransferencia(QSqlDatabase banco)
        : m_banco(std::move(banco))
    {
    }
    QList<LinhaAreaTransferencia> carregar(const QString& grupo) const;
    void excluir(const QString& grupo, int sequencia) const;
    void excluirTodas(const QString& grupo) const;

private:
    QSqlDatabase m_banco;
};

class TF_ColarEspecial : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    TF_ColarEspecial(QSqlDatabase banco, const QString& grupo, QWidget* pai = nullptr);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;
    void escolherOpcao(int indice) override;
    int teclaConfirmar() const override { return Qt::Key_Return; }

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnColar = nullptr;
    QPushButton* BtnColarLimpar = nullptr;
    QPushButton* BtnLimpar = nullptr;
    QPushButton* BtnLimparTudo = nullptr;
    QPushButton* BtnFechar = nullptr;

    void colar();
    void colarLimpar();
    void limpar();
    void limparTudo();

public slots:
    void done(int resultado) override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void carregar();
    int sequenciaAtual() const;

    AreaTransferencia m_area;
    QString m_grupo;
    QList<LinhaAreaTransferencia> m_linhas;
    bool m_escolhido = false;
    QString m_textoEscolhido;
};

// Opens the window on the MySQL connection for the company group of the logged branch
// (CONFIG "Empresa-GrEmpresarial"). On a choice the clipboard holds the chosen text; otherwise it is emptied.
void Exibe_Colar_Especial(QSqlDatabase bancoMySQL);

} // namespace pellurix
