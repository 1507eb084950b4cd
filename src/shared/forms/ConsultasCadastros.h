#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// One routine per registry look-up: opens it, and when it closes with a choice writes the code (and the
// name) into the caller's edits and answers the code; the value in brackets when cancelled.
namespace pellurix {

int Consulta_Vendedor(bool tablet); // (-1)
int Consulta_Profissional(); // (-1)
int Consulta_Profissional_Obrigatoria(); // (-1); the look-up cannot be cancelled
int Consulta_Entregador(bool tablet); // (-1)
// The product code into `resultado` (emptied first; stays empty when cancelled).
void Consulta_Produto(QString& resultado);
// The product look-up for browsing (Ctrl+F anywhere).
void Abre_Consulta_Produtos();
int Consulta_Filial(QLineEdit* codigo, QLineEdit* nome); // (0), edits untouched
void Consulta_Filial_MaskEdit(QLineEdit* codigo, QLineEdit* nome);
void Consulta_Natureza_Operacao(QLineEdit* codigo, QLineEdit* nome);
int Consulta_Grupo_Servicos(QLineEdit* codigo, QLineEdit* nome); // (0)
int Consulta_SubGrupo_Produtos(QLineEdit* codigo, QLineEdit* nome); // (0)
int Consulta_Fornecedor(); // (-1)
// Each edit may be an edit or a masked edit (QLineEdit), or absent / of another kind (not written).
// A height of 0 keeps the look-up's own.
int Consulta_Cliente(QWidget* codigo, QWidget* nome, int altura); // (0)
// These three count any close but Cancel as a choice.
int Consulta_Funcionario(QLineEdit* codigo, QLineEdit* nome); // (0)
int Consulta_Andamento_OS(QLineEdit* codigo, QLineEdit* nome); // (0)
int Consulta_Conta_Caixa(int modo); // (0)

// The sales-turnover screen with the caption; it reads the kind of report the main menu stored in its
// field (passed here), which is emptied after the screen closes. Always false.
bool Exibe_Giro_De_Vendas(const QString& titulo, int relatorio, QString& tipoRelatorioDoMenu);
// The extra fields of an order: the titles of "Matriz\TitulosCampos_ObsExtensa.txt" and the 25 lines of
// VEN_EXTRAS.CAMPOS_EXTRAS_MEMO of the order. True.
bool Exibe_Campos_Extras_Pedido(int chaveTabela);

} // namespace pellurix
