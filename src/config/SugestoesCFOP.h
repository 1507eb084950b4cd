#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The CFOPs suggested per finality (NAT_OPER.FINALIDADE): "NF-CFOP_" + finality in branch 1, the codes
// written "5,202" and joined by "|". The NF-e entry offers them first; the CFOP look-up can keep to them.
namespace pellurix {

// What a caller sets before the screen shows: the finality (empty: "VENDA"), the operation (0 "Saída",
// 1 "Entrada") and the destination (0 the company's state, 1 out of it); -1 leaves a group unchosen.
struct PresetCFOP {
    QString finalidade;
    int operacao = -1;
    int destino = -1;
};

struct CfopDisponivel {
    QString codigo; // "5,202"
    QString tipo; // "N" of the finality, "F" found by its code outside it
    QString nome;
    QString classificacao;
    QString observacao;
};

QStringList Finalidades_NAT_OPER();
// The first digits allowed by the groups, as digit-comma pairs ("5,"; "1,2,3,"); empty: no filter.
QString Filtro_Digitos_CFOP(int operacao, int destino);
bool Passa_Filtro_CFOP(const QString& codigo, const QString& filtro);

QString Chave_Sugestao_CFOP(const QString& finalidade);
QStringList Le_Sugestoes_CFOP(const QString& finalidade);
// Always branch 1: the lists are shared by every branch. False when the writer refused (it told why).
bool Grava_Sugestoes_CFOP(const QString& finalidade, const QStringList& codigos);

// The finality's CFOPs passing the filter, in code order.
QList<CfopDisponivel> Cfops_Da_Finalidade(const QString& finalidade, const QString& filtro);
// A CFOP by its code ("5,202"); none when NAT_OPER has no such row.
std::optional<CfopDisponivel> Cfop_Por_Codigo(const QString& codigo);
// The same operation for the other destination (1<->2, 5<->6) when NAT_OPER has it; empty otherwise.
QString CFOP_Correspondente(const QString& codigo);

// The search box's rewrites: "." becomes ","; four digits become "d,ddd". Empty when the text stays.
QString Reescreve_Pesquisa_CFOP(const QString& texto);
// The first CFOP (by code) whose name equals the text or holds it, each blank standing for any run of
// characters; the text is searched as typed ("%" and "_" are no wildcards).
QString Localiza_CFOP_Por_Nome(const QString& texto);

// The working list of the finality being edited: sorted once anything was included or removed; a code is
// never held twice.
class ListaSugestoesCFOP {
public:
    void carregar(const QStringList& codigos);
    bool contem(const QString& codigo) const { return m_codigos.contains(codigo); }
    void incluir(const QString& codigo);
    void remover(const QString& codigo);
    void limpar() { m_codigos.clear(); }
    bool vazia() const { return m_codigos.isEmpty(); }
    const QStringList& codigos() const { return m_codigos; }

private:
    QStringList m_codigos;
};

} // namespace pellurix
